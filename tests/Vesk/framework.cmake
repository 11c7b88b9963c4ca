orbis_test(test_vesk_framework
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FrameworkHarness.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TestViews.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Abs_Vesk_GameModelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Abs_Vesk_UI_ViewTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_AppAudioTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_AppBusTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_AppScreenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_AppStartTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_GameLayerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Mgr_DynamicViewTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_SingletonTest.cpp
  DEPS orbisfall_app platform_bridge platform_core eng_jni_fake orbis_test_support_platform)
# The packaged-resources test reads the generated art pack.
if(TARGET artpack_resources)
  add_dependencies(test_vesk_framework artpack_resources)
endif()
