list(APPEND WOBBLE_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AdsInitializer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Anal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopRewardedVideo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RewardedAd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RewardedVideoOverlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RewardedVideoService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptedRewardedVideo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServicesTypes.cpp
)
