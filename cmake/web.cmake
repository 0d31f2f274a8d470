# The web build (tools/build-web): the core library compiled to WebAssembly with Emscripten.
# The bundled script is not built in: tools/build-web ships it beside the program and the page
# writes it into the module's file system, so it can grow without growing the program.
#
# -fexceptions: the program ends its runs by throwing ProgramExit, so exceptions must be caught.
# ASYNCIFY: read_key and wait_ms block; Asyncify suspends the program there and resumes it from
# the browser's event loop, so the core runs unchanged. Its stack holds the saved calls from the
# entry point down to the wait (the chat loop, the typing, std::function and virtual calls), which
# outgrows the default 4 KB.
# instantiateWasm: the page fetches and decompresses the program itself (web/page.js).
target_compile_options(snugcore PUBLIC -fexceptions)

add_executable(snugchat_web app/web_main.cpp)
target_link_libraries(snugchat_web PRIVATE snugcore)
set_target_properties(snugchat_web PROPERTIES OUTPUT_NAME snugchat SUFFIX .js)
target_link_options(snugchat_web PRIVATE
  -fexceptions
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE -sEXPORT_NAME=createSnugchat
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH
  -sINCOMING_MODULE_JS_API=[page,print,printErr,preRun,instantiateWasm]
  -sEXPORTED_RUNTIME_METHODS=[ccall,FS]
  -sFORCE_FILESYSTEM
  --no-entry)
