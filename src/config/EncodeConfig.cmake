# Encodes the text-format configuration tables into the binary configuration file.
# Run with: cmake -DPROTOC=... -DPROTO_DIR=... -DINPUTS=a.txtpb|b.txtpb -DOUTPUT=... -P EncodeConfig.cmake
# Each file is encoded alone first, so that a syntax error names the file and line it is
# in; then the concatenation of all files is encoded (every field of Table is a list, so
# the tables of the files simply add up). The output is replaced only on success.

string(REPLACE "|" ";" inputs "${INPUTS}")
get_filename_component(outputDir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${outputDir}")
set(scratch "${OUTPUT}.part")

foreach(input IN LISTS inputs)
  execute_process(
    COMMAND "${PROTOC}" --encode=ConfigPB.Table -I "${PROTO_DIR}" "${PROTO_DIR}/table.proto"
    INPUT_FILE "${input}" OUTPUT_FILE "${scratch}" ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(REMOVE "${scratch}")
    string(REPLACE "input:" "${input}:" errors "${errors}")
    message(FATAL_ERROR "configuration content does not encode:\n${errors}")
  endif()
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -E cat ${inputs} OUTPUT_FILE "${scratch}.txtpb" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot concatenate the configuration content")
endif()
execute_process(
  COMMAND "${PROTOC}" --encode=ConfigPB.Table -I "${PROTO_DIR}" "${PROTO_DIR}/table.proto"
  INPUT_FILE "${scratch}.txtpb" OUTPUT_FILE "${scratch}" ERROR_VARIABLE errors RESULT_VARIABLE result)
file(REMOVE "${scratch}.txtpb")
if(NOT result EQUAL 0)
  file(REMOVE "${scratch}")
  message(FATAL_ERROR "configuration content does not encode:\n${errors}")
endif()
file(RENAME "${scratch}" "${OUTPUT}")
