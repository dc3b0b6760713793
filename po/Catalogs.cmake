# The game's languages, made at build time into build/lang (installed beside the content as
# lang/, packed into the browser build's content as /content/lang):
#   locale/<code>/LC_MESSAGES/bazaar-dash.mo  every po/<code>.po, merged with the texts the game
#                                             has now (tools/extract_texts.py over the content and
#                                             xgettext over the code's N_("...") marks), compiled
#   bazaar-dash.pot                           those texts, the template a new translation starts from
#   fonts/                                    the fonts the labels draw with, with their licences
find_program(BD_XGETTEXT xgettext REQUIRED)
find_program(BD_MSGMERGE msgmerge REQUIRED)
find_program(BD_MSGFMT msgfmt REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The tree's root (the browser build includes this file from web/).
if(NOT BD_ROOT_DIR)
  set(BD_ROOT_DIR ${CMAKE_SOURCE_DIR})
endif()

set(BD_LANG_DIR ${CMAKE_BINARY_DIR}/lang)
file(GLOB_RECURSE BD_TEXT_SOURCES CONFIGURE_DEPENDS ${BD_ROOT_DIR}/src/*.cpp ${BD_ROOT_DIR}/src/*.h)
file(GLOB_RECURSE BD_TEXT_CONTENT CONFIGURE_DEPENDS
  ${BD_ROOT_DIR}/content/scenes/*.json ${BD_ROOT_DIR}/content/templates/*.json
  ${BD_ROOT_DIR}/content/ads/*.json)
add_custom_command(OUTPUT ${BD_LANG_DIR}/bazaar-dash.pot
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BD_LANG_DIR}
  COMMAND ${BD_XGETTEXT} --from-code=UTF-8 --language=C++ -k -kN_ --force-po
          --directory=${BD_ROOT_DIR} -o ${BD_LANG_DIR}/code.pot --files-from=${BD_LANG_DIR}/sources.txt
  COMMAND ${Python3_EXECUTABLE} ${BD_ROOT_DIR}/tools/extract_texts.py ${BD_ROOT_DIR}/content
          ${BD_LANG_DIR}/code.pot ${BD_LANG_DIR}/bazaar-dash.pot
  DEPENDS ${BD_TEXT_SOURCES} ${BD_TEXT_CONTENT} ${BD_ROOT_DIR}/tools/extract_texts.py
  COMMENT "Gathering the game's texts" VERBATIM)
# xgettext reads the list of sources from a file: the command line would be long.
set(BD_TEXT_LIST "")
foreach(f ${BD_TEXT_SOURCES})
  file(RELATIVE_PATH rel ${BD_ROOT_DIR} ${f})
  string(APPEND BD_TEXT_LIST "${rel}\n")
endforeach()
file(WRITE ${BD_LANG_DIR}/sources.txt.new "${BD_TEXT_LIST}")
file(COPY_FILE ${BD_LANG_DIR}/sources.txt.new ${BD_LANG_DIR}/sources.txt ONLY_IF_DIFFERENT)

set(BD_LANG_FILES ${BD_LANG_DIR}/bazaar-dash.pot)
file(GLOB BD_PO_FILES CONFIGURE_DEPENDS ${BD_ROOT_DIR}/po/*.po)
foreach(po ${BD_PO_FILES})
  get_filename_component(code ${po} NAME_WE)
  set(mo ${BD_LANG_DIR}/locale/${code}/LC_MESSAGES/bazaar-dash.mo)
  # A translation of a text the game no longer has drops out; a text not yet translated is
  # shown in English (and said once in the log).
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BD_LANG_DIR}/locale/${code}/LC_MESSAGES ${BD_LANG_DIR}/merged
    COMMAND ${BD_MSGMERGE} --quiet --no-fuzzy-matching --no-wrap --lang=${code}
            -o ${BD_LANG_DIR}/merged/${code}.po ${po} ${BD_LANG_DIR}/bazaar-dash.pot
    COMMAND ${BD_MSGFMT} --check-format --check-header --check-domain -o ${mo} ${BD_LANG_DIR}/merged/${code}.po
    DEPENDS ${po} ${BD_LANG_DIR}/bazaar-dash.pot
    COMMENT "Compiling the ${code} catalogue" VERBATIM)
  list(APPEND BD_LANG_FILES ${mo})
endforeach()

# The fonts, from Debian's packages, with their licences beside them.
set(BD_FONTS
  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf|/usr/share/doc/fonts-dejavu-core/copyright|DejaVuSans.copyright"
  "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf|/usr/share/doc/fonts-noto-core/copyright|NotoSansArabic.copyright")
foreach(line ${BD_FONTS})
  string(REPLACE "|" ";" entry "${line}")
  list(GET entry 0 font)
  list(GET entry 1 licence)
  list(GET entry 2 licenceName)
  get_filename_component(fontName ${font} NAME)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: scripts/setup-deps installs its package")
  endif()
  add_custom_command(OUTPUT ${BD_LANG_DIR}/fonts/${fontName} ${BD_LANG_DIR}/fonts/${licenceName}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BD_LANG_DIR}/fonts
    COMMAND ${CMAKE_COMMAND} -E copy ${font} ${BD_LANG_DIR}/fonts/${fontName}
    COMMAND ${CMAKE_COMMAND} -E copy ${licence} ${BD_LANG_DIR}/fonts/${licenceName}
    DEPENDS ${font} ${licence} VERBATIM)
  list(APPEND BD_LANG_FILES ${BD_LANG_DIR}/fonts/${fontName} ${BD_LANG_DIR}/fonts/${licenceName})
endforeach()

add_custom_target(bd_languages ALL DEPENDS ${BD_LANG_FILES})
install(DIRECTORY ${BD_LANG_DIR}/locale ${BD_LANG_DIR}/fonts DESTINATION share/games/bazaar-dash/lang)
