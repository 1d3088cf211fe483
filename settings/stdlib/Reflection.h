#pragma once
// The settings reflection library in one header.
//
// Include style: the library's include folder is settings/, so every header is reached as
// "stdlib/<name>.h" (for example #include "stdlib/Reflection.h" or "stdlib/Xml/Stream.h");
// the module-boundary types come from the SDK as <harbor/HBStream.h>.
//
// Structures declare a nested DefaultLayout (Layout.h), enumerations a DescribeEnum function
// (Enumerations.h), polymorphic families a selector and a factory (Serializable.h, Factory.h).
#include "stdlib/Color.h"
#include "stdlib/Containers.h"
#include "stdlib/DescriptorOf.h"
#include "stdlib/Enumerations.h"
#include "stdlib/Exception.h"
#include "stdlib/Factory.h"
#include "stdlib/Field.h"
#include "stdlib/Font.h"
#include "stdlib/ForeignLayouts.h"
#include "stdlib/Layout.h"
#include "stdlib/MetaClass.h"
#include "stdlib/MetaClass_Struct.h"
#include "stdlib/Pointers.h"
#include "stdlib/Polymorphic.h"
#include "stdlib/Primitives.h"
#include "stdlib/Serializable.h"
#include "stdlib/SerializationOptions.h"
