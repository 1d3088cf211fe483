#pragma once
// What every descriptor header needs of the reflection library.
#include <harbor/HBStream.h>

#include "stdlib/Enumerations.h"
#include "stdlib/Factory.h"
#include "stdlib/Layout.h"
#include "stdlib/Serializable.h"
