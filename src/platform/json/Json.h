#pragma once

// The JSON document: values, the reader and the writer.
#include "platform/json/Reader.h"
#include "platform/json/Value.h"
#include "platform/json/Writer.h"
