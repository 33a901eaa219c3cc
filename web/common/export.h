// How the module exports a function to the page's script: by this name, with
// C linkage, in the WebAssembly module's exports.
#pragma once

#define RFL_EXPORT(name) extern "C" [[clang::export_name(#name)]]
