target_sources(crystal-guard-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/battle/BattleBench.cpp
                                           ${CMAKE_CURRENT_LIST_DIR}/battle/MobSkillsBench.cpp)
target_link_libraries(crystal-guard-bench PRIVATE cg_actors cg_levels cg_ui cg_config cg_platform_physics cg_platform_scene)
