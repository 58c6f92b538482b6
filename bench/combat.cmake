target_sources(crystal-guard-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/combat/CombatBench.cpp)
target_link_libraries(crystal-guard-bench PRIVATE cg_combat cg_actors cg_fx cg_config cg_platform_physics cg_platform_scene)
