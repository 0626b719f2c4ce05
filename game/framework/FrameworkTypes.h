#pragma once
// Registers the framework's component types and their settable fields with the TypeRegistry.

void RegisterFrameworkTypes();
