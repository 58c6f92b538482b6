target_sources(crystal-guard-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/config/ConfigLoadBench.cpp)
target_link_libraries(crystal-guard-bench PRIVATE cg_config)
add_dependencies(crystal-guard-bench cg_config_content)
target_compile_definitions(crystal-guard-bench PRIVATE CG_BENCH_GENERATED_ASSETS_DIR="${CG_GENERATED_ASSETS_DIR}")
