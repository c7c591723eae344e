import { invoke } from '@/ipc/bridge';
import { PICKER_PAGE_SIZE, usersListPage, type PagedSource } from '@/lib/list-page';
import type { NewUserInput, ResetPasswordResultDto, UserDto, UserListDto, UserUpdateInput } from './types';

export const listUsers = (page: number, perPage: number) => invoke<UserListDto>('list_users', { page, perPage });

export const searchUsers = (query: string) => invoke<UserDto[]>('search_users', { query });

/** The server's accounts for a picker: paged while browsing, whole while searching. */
export const accountPages: PagedSource<UserDto> = {
  page: (page) => listUsers(page, PICKER_PAGE_SIZE).then(usersListPage),
  search: searchUsers,
};

export const createUser = (input: NewUserInput) => invoke<UserDto>('create_user', { input });

export const updateUser = (email: string, input: UserUpdateInput) => invoke<UserDto>('update_user', { email, input });

export const deleteUser = (email: string) => invoke<null>('delete_user', { email });

export const resetUserPassword = (email: string) => invoke<ResetPasswordResultDto>('reset_user_password', { email });

export const setUserPassword = (email: string, password: string) =>
  invoke<null>('set_user_password', { email, password });
