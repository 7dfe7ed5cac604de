"""Levels 21-30 (catalogue entries 20-29), described as in levels.py."""

LEVELS = []
