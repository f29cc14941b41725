// libcurl loaded on its first use: the functions of libcurl's API that padshelf calls, each loading
// the library (and its thirty-odd dependencies) with dlopen the first time any of them runs, so that a
// start does not pay for them before its first frame. Linked in place of libcurl by platform_util.
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>
#include <string>

#include "engine/Log.h"

namespace {

// Defines functions under libcurl's own names, so code built against curl.h links to these and
// needs no change. Each one asks Curl() for a shared table of function pointers and passes its
// arguments to the entry of the same name. The first call fills the table, whichever function it
// goes to, and later calls only read it. When the load has failed, functions with a result return
// a failure value of their own type and the void ones do nothing, so callers meet the problem in
// their usual libcurl error handling.
constexpr const char* kLibrary = "libcurl.so.4";

// X(name, return type, parameters): every function forwarded, variadic ones aside.
#define PADSHELF_CURL_FUNCTIONS(X)                                               \
  X(curl_global_init, CURLcode, (long))                                          \
  X(curl_global_cleanup, void, ())                                               \
  X(curl_free, void, (void*))                                                    \
  X(curl_getdate, time_t, (const char*, const time_t*))                          \
  X(curl_slist_append, curl_slist*, (curl_slist*, const char*))                  \
  X(curl_slist_free_all, void, (curl_slist*))                                    \
  X(curl_easy_init, CURL*, ())                                                   \
  X(curl_easy_perform, CURLcode, (CURL*))                                        \
  X(curl_easy_cleanup, void, (CURL*))                                            \
  X(curl_easy_strerror, const char*, (CURLcode))                                 \
  X(curl_easy_escape, char*, (CURL*, const char*, int))                          \
  X(curl_easy_setopt, CURLcode, (CURL*, CURLoption, ...))                        \
  X(curl_easy_getinfo, CURLcode, (CURL*, CURLINFO, ...))                         \
  X(curl_multi_init, CURLM*, ())                                                 \
  X(curl_multi_cleanup, CURLMcode, (CURLM*))                                     \
  X(curl_multi_add_handle, CURLMcode, (CURLM*, CURL*))                           \
  X(curl_multi_remove_handle, CURLMcode, (CURLM*, CURL*))                        \
  X(curl_multi_perform, CURLMcode, (CURLM*, int*))                               \
  X(curl_multi_poll, CURLMcode, (CURLM*, curl_waitfd*, unsigned int, int, int*)) \
  X(curl_multi_wakeup, CURLMcode, (CURLM*))                                      \
  X(curl_multi_info_read, CURLMsg*, (CURLM*, int*))                              \
  X(curl_multi_strerror, const char*, (CURLMcode))                               \
  X(curl_multi_setopt, CURLMcode, (CURLM*, CURLMoption, ...))                    \
  X(curl_url, CURLU*, ())                                                        \
  X(curl_url_cleanup, void, (CURLU*))                                            \
  X(curl_url_set, CURLUcode, (CURLU*, CURLUPart, const char*, unsigned int))     \
  X(curl_url_get, CURLUcode, (CURLU*, CURLUPart, char**, unsigned int))          \
  X(curl_url_strerror, const char*, (CURLUcode))

// One pointer for each entry of the list above. The lookup in Curl() expands the same list, so a
// function added there gets its field and its lookup together, but its forwarding definition
// further down has to be written by hand.
struct Api {
// Turns X(curl_free, void, (void*)) into a member `void(*curl_free)(void*)` that starts as null.
#define PADSHELF_CURL_POINTER(name, result, params) result(*name) params = nullptr;
  PADSHELF_CURL_FUNCTIONS(PADSHELF_CURL_POINTER)
#undef PADSHELF_CURL_POINTER
  bool loaded = false;
};

// The library and every function, once; nullptr when it cannot be loaded (logged once). Never
// closed: libcurl's global state lives until the process ends.
const Api* Curl() {
  static Api api;
  static std::once_flag once;
  // Threads that arrive during the load wait here, so none of them sees a half-filled table. The
  // lambda also returns normally after a failed load, so that outcome is kept and not tried again.
  std::call_once(once, [] {
    // RTLD_NOW binds all of the library's symbols here, so an unresolved one fails the load and
    // not some later call. RTLD_LOCAL keeps its symbols, which share the names defined below, from
    // being offered to libraries loaded afterwards.
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    std::string missing;
    if (library) {
// The lookup goes through the library's own handle, so it finds libcurl's function and not the
// forwarder of the same name. A later miss overwrites an earlier one, so the log names the last
// absent function in list order.
#define PADSHELF_CURL_RESOLVE(name, result, params)                     \
  api.name = reinterpret_cast<result(*) params>(dlsym(library, #name)); \
  if (!api.name) missing = #name;
      PADSHELF_CURL_FUNCTIONS(PADSHELF_CURL_RESOLVE)
#undef PADSHELF_CURL_RESOLVE
    }
    // One absent function fails the whole load: if only curl_url_strerror is missing, the others
    // stay unused too. That is why the forwarders test the table once and never a single pointer.
    api.loaded = library && missing.empty();
    if (!library) {
      // Read before any other dl call can replace the message. dlerror may return null, hence the
      // fallback text.
      const char* why = dlerror();
      engine::Log::Error(std::string("http: could not load ") + kLibrary + " (" + (why ? why : "unknown") +
                         "), so nothing is downloaded and the remote configuration is not fetched; install "
                         "libcurl 7.80 or later");
    } else if (!api.loaded) {
      engine::Log::Error(std::string("http: ") + kLibrary + " has no " + missing +
                         ", so nothing is downloaded and the remote configuration is not fetched; install "
                         "libcurl 7.80 or later");
    }
  });
  return api.loaded ? &api : nullptr;
}

// The argument type of an option number in libcurl's ranges (curl.h, CURLOPTTYPE_*).
enum class OptionArgument { Long, Pointer, OffT };
// Tells the type from the number alone: CURLOPT_TIMEOUT_MS is 155, below 10000, so Long;
// CURLOPT_URL is 10002, so Pointer; CURLOPT_MAXFILESIZE_LARGE is 30117, between 30000 and 40000,
// so OffT.
OptionArgument ArgumentOf(int option) {
  if (option < CURLOPTTYPE_OBJECTPOINT) return OptionArgument::Long;
  if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) return OptionArgument::OffT;
  return OptionArgument::Pointer;  // objects, callbacks and blobs
}

// Passes an option's one argument, read from `args` as the option's kind says, on to libcurl's `set`.
template <class Handle, class Option, class Code>
Code ForwardOption(Code (*set)(Handle*, Option, ...), Handle* handle, Option option, va_list args) {
  // A variadic argument cannot be handed on unread: it has to be taken out with its exact type and
  // passed again. Reading it as another type is undefined behaviour, and where long has 32 bits it
  // would cut a curl_off_t short.
  switch (ArgumentOf(option)) {
    case OptionArgument::Long:
      return set(handle, option, va_arg(args, long));
    case OptionArgument::OffT:
      return set(handle, option, va_arg(args, curl_off_t));
    case OptionArgument::Pointer:
      break;
  }
  // Callbacks travel as void* too, which relies on function and data pointers being passed alike,
  // as they are on POSIX systems.
  return set(handle, option, va_arg(args, void*));
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
  const Api* api = Curl();
  return api ? api->curl_global_init(flags) : CURLE_FAILED_INIT;
}
void curl_global_cleanup() {
  if (const Api* api = Curl()) api->curl_global_cleanup();
}
// Strings from curl_easy_escape and curl_url_get must come back here and not go to free(), because
// libcurl allocated them.
void curl_free(void* p) {
  if (const Api* api = Curl()) api->curl_free(p);
}
// libcurl also answers -1 for a date it cannot parse, so callers treat a missing library like an
// unreadable date.
time_t curl_getdate(const char* p, const time_t* unused) {
  const Api* api = Curl();
  return api ? api->curl_getdate(p, unused) : -1;
}
// Null leaves the list passed in untouched and still owned by the caller, as when libcurl itself
// fails to append.
curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  const Api* api = Curl();
  return api ? api->curl_slist_append(list, text) : nullptr;
}
void curl_slist_free_all(curl_slist* list) {
  if (const Api* api = Curl()) api->curl_slist_free_all(list);
}
CURL* curl_easy_init() {
  const Api* api = Curl();
  return api ? api->curl_easy_init() : nullptr;
}
CURLcode curl_easy_perform(CURL* easy) {
  const Api* api = Curl();
  return api ? api->curl_easy_perform(easy) : CURLE_FAILED_INIT;
}
void curl_easy_cleanup(CURL* easy) {
  if (const Api* api = Curl()) api->curl_easy_cleanup(easy);
}
const char* curl_easy_strerror(CURLcode code) {
  const Api* api = Curl();
  return api ? api->curl_easy_strerror(code) : "libcurl could not be loaded";
}
char* curl_easy_escape(CURL* easy, const char* text, int length) {
  const Api* api = Curl();
  return api ? api->curl_easy_escape(easy, text, length) : nullptr;
}
CURLcode curl_easy_setopt(CURL* easy, CURLoption option, ...) {
  const Api* api = Curl();
  if (!api) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  const CURLcode rc = ForwardOption(api->curl_easy_setopt, easy, option, args);
  va_end(args);
  return rc;
}
CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, ...) {
  const Api* api = Curl();
  if (!api) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  // Queries write their answer through a pointer (long*, char**, curl_off_t*), so one void* read
  // fits them and no choice by type is needed.
  const CURLcode rc = api->curl_easy_getinfo(easy, info, va_arg(args, void*));  // always a pointer
  va_end(args);
  return rc;
}
CURLM* curl_multi_init() {
  const Api* api = Curl();
  return api ? api->curl_multi_init() : nullptr;
}
CURLMcode curl_multi_cleanup(CURLM* multi) {
  const Api* api = Curl();
  return api ? api->curl_multi_cleanup(multi) : CURLM_INTERNAL_ERROR;
}
CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) {
  const Api* api = Curl();
  return api ? api->curl_multi_add_handle(multi, easy) : CURLM_INTERNAL_ERROR;
}
CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
  const Api* api = Curl();
  return api ? api->curl_multi_remove_handle(multi, easy) : CURLM_INTERNAL_ERROR;
}
// Without the library `*running` is not written, so check the returned code before reading it.
CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  const Api* api = Curl();
  return api ? api->curl_multi_perform(multi, running) : CURLM_INTERNAL_ERROR;
}
// Without the library this returns at once instead of waiting up to timeoutMs, so a loop around it
// has to stop on the error code or it would spin.
CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready) {
  const Api* api = Curl();
  return api ? api->curl_multi_poll(multi, extra, count, timeoutMs, ready) : CURLM_INTERNAL_ERROR;
}
CURLMcode curl_multi_wakeup(CURLM* multi) {
  const Api* api = Curl();
  return api ? api->curl_multi_wakeup(multi) : CURLM_INTERNAL_ERROR;
}
// Null is also libcurl's sign that no message is left, so a loop that drains the queue simply
// ends. `*left` is not written without the library.
CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  const Api* api = Curl();
  return api ? api->curl_multi_info_read(multi, left) : nullptr;
}
const char* curl_multi_strerror(CURLMcode code) {
  const Api* api = Curl();
  return api ? api->curl_multi_strerror(code) : "libcurl could not be loaded";
}
CURLMcode curl_multi_setopt(CURLM* multi, CURLMoption option, ...) {
  const Api* api = Curl();
  if (!api) return CURLM_INTERNAL_ERROR;
  va_list args;
  va_start(args, option);
  // CURLMoption numbers follow the same type ranges as CURLoption, so one helper serves both.
  const CURLMcode rc = ForwardOption(api->curl_multi_setopt, multi, option, args);
  va_end(args);
  return rc;
}
CURLU* curl_url() {
  const Api* api = Curl();
  return api ? api->curl_url() : nullptr;
}
void curl_url_cleanup(CURLU* url) {
  if (const Api* api = Curl()) api->curl_url_cleanup(url);
}
CURLUcode curl_url_set(CURLU* url, CURLUPart part, const char* text, unsigned int flags) {
  const Api* api = Curl();
  return api ? api->curl_url_set(url, part, text, flags) : CURLUE_OUT_OF_MEMORY;
}
// Without the library `*text` is not written, so only read or free it after CURLUE_OK. The
// out-of-memory code stands in for the failed load here.
CURLUcode curl_url_get(CURLU* url, CURLUPart part, char** text, unsigned int flags) {
  const Api* api = Curl();
  return api ? api->curl_url_get(url, part, text, flags) : CURLUE_OUT_OF_MEMORY;
}
const char* curl_url_strerror(CURLUcode code) {
  const Api* api = Curl();
  return api ? api->curl_url_strerror(code) : "libcurl could not be loaded";
}

}  // extern "C"
