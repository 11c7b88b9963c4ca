# Node helpers and the frame-animation model shared by the screens.
orbis_library(vesk_ui_helper
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_UI_Helper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_UI_SpriteFrameSet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_UI_Mgr_SpriteFrameSet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_UI_FrameAni.cpp
  INCLUDE ${PROJECT_SOURCE_DIR}/Classes
  DEPS vesk_services eng_core eng_render)
