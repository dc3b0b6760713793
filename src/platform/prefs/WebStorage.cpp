#include "prefs/WebStorage.h"

#ifdef __EMSCRIPTEN__

#include <string>

#include <emscripten.h>

#include "log/Log.h"

namespace {
bool copying = false;
bool again = false;
bool failureLogged = false;
int retries = 0;
// A copy reads the folder while the game goes on: a file renamed or removed in the meantime (a
// journal, a new identifier's temporary name) fails it, and the next copy sees the folder as it
// is then.
constexpr int kRetries = 3;

void start();
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void bd_storage_copied(const char* error) {
    copying = false;
    if (error && *error) {
        if (retries < kRetries) {
            ++retries;
            again = true;
        } else if (!failureLogged) {
            Log::line(std::string("Saved data could not be written to the browser's storage: ") + error);
            failureLogged = true;
        }
    } else {
        failureLogged = false;
        retries = 0;
    }
    if (again) {
        again = false;
        start();
    }
}

namespace {
void start() {
    copying = true;
    EM_ASM({
        FS.syncfs(false, function(err) {
            var text = err ? String(err.message || err.errno || err) : String();
            var n = lengthBytesUTF8(text) + 1;
            var p = _malloc(n);
            stringToUTF8(text, p, n);
            _bd_storage_copied(p);
            _free(p);
        });
    });
}
}  // namespace

void WebStorage::persist() {
    if (copying) {
        again = true;
        return;
    }
    start();
}

#else

void WebStorage::persist() {}

#endif
