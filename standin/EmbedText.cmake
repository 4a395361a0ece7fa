# Writes the text of IN into OUT as the C++ string constant zarno::standin::kHostSchemaText.
file(READ ${IN} text)
file(WRITE ${OUT} "// Generated from HostSchema.sql; edit that file instead.\n"
  "namespace zarno::standin {\n"
  "extern const char* const kHostSchemaText;\n"
  "const char* const kHostSchemaText = R\"zarnosql(${text})zarnosql\";\n"
  "} // namespace zarno::standin\n")
