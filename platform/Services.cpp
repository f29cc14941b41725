// Placeholder translation unit until the services land.
#include "platform/Services.h"
