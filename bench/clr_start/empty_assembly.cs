// An assembly with nothing in it: what the bare start of the CLI runtime loads.
