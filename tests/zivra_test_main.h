// A test source includes this right before its QTEST_*MAIN line (or its own
// main()). Where several tests share one executable (zivra_gather_tests() in
// tests/CMakeLists.txt) the build names the test in ZIVRA_TEST_NAME, and the
// test's main() becomes zivra_test_main_<name>, which the executable's own
// main() calls by name. A test with an executable of its own is unchanged.
// (Not a command-line definition of main: GCC then refuses the precompiled
// header.)
#pragma once

#ifdef ZIVRA_TEST_NAME
#define ZIVRA_TEST_MAIN_JOIN2(a, b) a##b
#define ZIVRA_TEST_MAIN_JOIN(a, b) ZIVRA_TEST_MAIN_JOIN2(a, b)
#define main ZIVRA_TEST_MAIN_JOIN(zivra_test_main_, ZIVRA_TEST_NAME)
#endif
