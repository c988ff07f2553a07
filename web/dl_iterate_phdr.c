/* A page loads no shared objects, so there are none to walk over. */
#include <link.h>

int dl_iterate_phdr(int (*callback)(struct dl_phdr_info*, size_t, void*), void* data) {
    (void)callback;
    (void)data;
    return 0;
}
