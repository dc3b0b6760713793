# The engine library sees only its own folder: an engine source that includes game code does not
# build. Run by CTest (engine_cannot_include_game) with the compiler and the engine library's
# include folders; compiles two one-line engine sources with them:
#   one including an engine header, which must compile (the check itself works);
#   one including a game header, which must fail because the header is not found.
# cmake -DCXX=<compiler> -DINCLUDES=<dir|dir|...> -DWORK=<scratch folder> -P check_engine_includes.cmake
string(REPLACE "|" ";" dirs "${INCLUDES}")
set(flags -std=c++20 -fsyntax-only)
foreach(d IN LISTS dirs)
  list(APPEND flags "-I${d}")
endforeach()
file(MAKE_DIRECTORY "${WORK}")

file(WRITE "${WORK}/engine_includes_engine.cpp" "#include \"scene/Ref.h\"\n")
execute_process(COMMAND "${CXX}" ${flags} "${WORK}/engine_includes_engine.cpp"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "an engine source including an engine header does not compile with the engine's include folders:\n${err}")
endif()

file(WRITE "${WORK}/engine_includes_game.cpp" "#include \"core/SaveKeys.h\"\n")
execute_process(COMMAND "${CXX}" ${flags} "${WORK}/engine_includes_game.cpp"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "an engine source including a game header (core/SaveKeys.h) compiles: the engine library must not see src/")
endif()
if(NOT err MATCHES "core/SaveKeys.h")
  message(FATAL_ERROR "an engine source including a game header failed for another reason than the missing header:\n${err}")
endif()
message(STATUS "the engine cannot include game code")
