// The device profile: draw distance, quality level and traffic limits from the device's
// memory and processors.
#pragma once

namespace velmaro {

class TypeRegistry;
// Registers every device-profile component type under the name scenes use.
void register_device_types(TypeRegistry& registry);

}  // namespace velmaro
