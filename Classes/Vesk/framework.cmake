# The application framework: start-up, the logic tick and the notification
# bus, the root layer and views, screen adaptation, audio, the runtime
# configuration and the language strings.
orbis_library(vesk_framework
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Abs_Vesk_GameModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Abs_Vesk_UI_View.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_App.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_App_Audio.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_App_Bus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_App_Screen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_GameLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Language.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Message.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_Mgr_DynamicView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_NotificationMessage_Request.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vesk_NotificationMessage_Response.cpp
  INCLUDE ${PROJECT_SOURCE_DIR}/Classes
  DEPS vesk_services eng_core eng_platform eng_render)
