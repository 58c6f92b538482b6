cg_add_fuzzer(fuzz_template SOURCES ${CMAKE_CURRENT_LIST_DIR}/template/FuzzTemplate.cpp LINKS cg_platform_scene)
