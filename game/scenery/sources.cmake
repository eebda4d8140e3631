list(APPEND WOBBLE_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AppIcon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Background.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlowMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GrassProcedural.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LetterboxBars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PostEffectGlow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RockProcedural.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneryTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Triangulator.cpp
)
