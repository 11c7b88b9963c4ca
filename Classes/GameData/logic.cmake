# The game's model and logic object, which the framework starts with, the
# booster icons, and the facade's start-up sequence and login
# (GameData_Startup.cpp: it reads the board model's boss table, and the
# board model links the game state, so the sequence lives above both).
orbis_library(gamelogic
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GameModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameLogic.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameMgr_Asset.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameData_Startup.cpp
  INCLUDE ${PROJECT_SOURCE_DIR}/Classes
  DEPS gamemode gamedata vesk_ui_helper vesk_framework eng_render)
