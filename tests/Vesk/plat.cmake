# ---- The framework's platform facades, its network module and the remote
# ---- pictures, on the in-process Java side and the backend stand-in.
orbis_test(test_vesk_plat
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FrameworkHarness.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TestViews.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_PlatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Plat_ReviewTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Plat_FacadesTest.cpp
  DEPS vesk_plat platform_core eng_jni_fake)
