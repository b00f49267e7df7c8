# Android: the test programs are not built for the device (Gradle builds libmain only), but the
# top CMakeLists still declares them; these empty targets let it configure.
foreach(t gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${t})
    add_library(GTest::${t} INTERFACE IMPORTED)
  endif()
endforeach()
set(GTest_FOUND TRUE)
set(GTEST_FOUND TRUE)
