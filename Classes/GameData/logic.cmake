# The game's model and logic object, which the framework starts with.
orbis_library(gamelogic
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GameModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameLogic.cpp
  INCLUDE ${PROJECT_SOURCE_DIR}/Classes
  DEPS gamedata vesk_framework eng_render)
