find_package(box2d 2.4 CONFIG REQUIRED)
target_sources(crystal-guard-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/physics/PhysicsBench.cpp)
target_link_libraries(crystal-guard-bench PRIVATE cg_platform_physics cg_platform_scene box2d::box2d)
