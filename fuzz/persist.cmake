# Saved values read back from the preference store: the key-value cache's list messages
# in their Base64 text, and the suspended run (AllHandlerCache). Inputs that once crashed
# are kept in fuzz/persist/regressions/ and replayed by tests/persist. fuzz/persist/corpus
# seeds both targets with one value of each kind, led by the byte that picks it.
cg_add_fuzzer(fuzz_persist_cache SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/persist/CacheListFuzz.cpp LINKS cg_persist)
cg_add_fuzzer(fuzz_persist_battle_cache
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/persist/BattleCacheFuzz.cpp
  LINKS cg_persist cg_config)
target_compile_definitions(fuzz_persist_battle_cache PRIVATE CG_GENERATED_ASSETS_DIR="${CG_GENERATED_ASSETS_DIR}")
