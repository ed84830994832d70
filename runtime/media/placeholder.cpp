// Keeps the media library non-empty while it grows.
