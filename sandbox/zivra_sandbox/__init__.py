"""A local HTTPS stand-in for the bank's server, for tests and for trying the
client out. Standard library only."""
