target_sources(crystal-guard-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/behaviour/TreeBench.cpp)
target_link_libraries(crystal-guard-bench PRIVATE cg_platform_behaviour cg_platform_scene)
