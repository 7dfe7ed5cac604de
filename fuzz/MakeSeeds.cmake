# Fills the seed folders (cmake -DCONTENT=... -DSCRIPTS=... -DOUT=... -P MakeSeeds.cmake):
#   designer_data/  every JSON file under content/, named by its path ("levels/Level01.json"
#                   becomes "levels_Level01.json")
#   script/         the script seeds of fuzz/seeds/script/
# The store seeds are written by snapline_store_seed.
file(REMOVE_RECURSE ${OUT}/designer_data ${OUT}/script)
file(MAKE_DIRECTORY ${OUT}/designer_data ${OUT}/script)
file(GLOB_RECURSE files RELATIVE ${CONTENT} ${CONTENT}/*.json)
foreach(file IN LISTS files)
  string(REPLACE "/" "_" flat ${file})
  configure_file(${CONTENT}/${file} ${OUT}/designer_data/${flat} COPYONLY)
endforeach()
file(GLOB scripts ${SCRIPTS}/*.json)
file(COPY ${scripts} DESTINATION ${OUT}/script)
