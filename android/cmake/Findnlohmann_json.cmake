# Android: nlohmann-json comes from its source release (ThirdParty.cmake adds it).
if(TARGET nlohmann_json::nlohmann_json)
  set(nlohmann_json_FOUND TRUE)
else()
  set(nlohmann_json_FOUND FALSE)
  if(nlohmann_json_FIND_REQUIRED)
    message(FATAL_ERROR "nlohmann-json's source is missing from android/third_party (docs/android.md)")
  endif()
endif()
