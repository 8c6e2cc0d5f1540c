# gelmo_manifest_resource(TARGET MANIFEST): gives a program its application
# manifest, MANIFEST configured with the build's version, as the resource
# Windows reads for the program's own process as it starts it: type
# RT_MANIFEST (24), id CREATEPROCESS_MANIFEST_RESOURCE_ID (1).
function(gelmo_manifest_resource target manifest)
  set(configured ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${manifest} ${configured} @ONLY)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest.rc)
  file(CONFIGURE OUTPUT ${rc} CONTENT "1 24 \"${configured}\"\n")
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${configured})
  target_sources(${target} PRIVATE ${rc})
endfunction()
