# Configuration file parser: bytes → Table → configuration objects and the checker.
cg_add_fuzzer(fuzz_config SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/config/FuzzConfig.cpp LINKS cg_config)
