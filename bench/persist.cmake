target_sources(crystal-guard-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/persist/CacheSaveBench.cpp)
target_link_libraries(crystal-guard-bench PRIVATE cg_persist cg_platform_prefs)
