#include "engine/core/log.h"

int main() {
    engine::Log::Info("Tollberry");
    return 0;
}
