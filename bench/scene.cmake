target_sources(crystal-guard-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/scene/SceneBench.cpp)
target_link_libraries(crystal-guard-bench PRIVATE cg_platform_scene cg_platform_time)
