#pragma once
// The NFC frame format, memory map version 1: the header, the command headers, the parsers
// of received frames and the builders of the frames written. Log tag "nfc_map_memory_v1".
#include "nfc_management/nfc_command_headers.h"
#include "nfc_management/nfc_frame_builder.h"
#include "nfc_management/nfc_general_header.h"
#include "nfc_management/nfc_memory_map.h"
#include "nfc_management/nfc_parameters.h"
#include "nfc_management/nfc_special_command_data.h"
