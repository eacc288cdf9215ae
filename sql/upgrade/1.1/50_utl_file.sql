COMMENT ON SCHEMA utl_file IS 'Server-side text files inside the directories listed in utl_file.utl_file_dir';
