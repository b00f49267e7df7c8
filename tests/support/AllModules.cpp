// The shared library of every module for the test programs; its code is the modules
// themselves, taken whole (see tests/CMakeLists.txt).
