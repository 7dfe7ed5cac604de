"""Levels 11-20 (catalogue entries 10-19), described as in levels.py."""

LEVELS = []
