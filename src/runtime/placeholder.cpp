namespace vorda {}
