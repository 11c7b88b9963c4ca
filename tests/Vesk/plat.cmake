# ---- The framework's platform facades, its network module and the remote
# ---- pictures, on the in-process Java side and the backend stand-in.
orbis_test(test_vesk_plat
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FrameworkHarness.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TestViews.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_PlatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Plat_ReviewTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Plat_FacadesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Mgr_NetImageTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_NetworkTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/Platform/BackendStandIn.cpp
    ${PROJECT_SOURCE_DIR}/tests/engine/net/NetTestSupport.cpp
  DEPS vesk_plat platform_core eng_jni_fake orbis_test_support_platform)
target_include_directories(test_vesk_plat PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/Platform ${PROJECT_SOURCE_DIR}/tests/engine/net)
target_compile_definitions(test_vesk_plat PRIVATE
  ORBIS_NET_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/engine/net/fixtures")
# The pictures test reads a JPEG of the generated art pack.
if(TARGET artpack_resources)
  add_dependencies(test_vesk_plat artpack_resources)
endif()
