# Node helpers and the frame-animation model.
orbis_test(test_vesk_ui_helper
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_UI_HelperTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_UI_SpriteFrameSetTest.cpp
  DEPS vesk_ui_helper orbis_test_support_game)
if(TARGET artpack_resources)
  add_dependencies(test_vesk_ui_helper artpack_resources)
endif()
