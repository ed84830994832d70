// Keeps a library non-empty while it grows.
