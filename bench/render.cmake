target_sources(crystal-guard-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/render/RenderBench.cpp)
target_link_libraries(crystal-guard-bench PRIVATE cg_platform_render cg_platform_ui cg_platform_input)
