cg_add_fuzzer(fuzz_tree_loader
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/behaviour/FuzzTreeLoader.cpp
  LINKS cg_platform_behaviour)
